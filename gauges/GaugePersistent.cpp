/*
 * Implements the change report and update bracket that gauge sub-objects share, and copies one
 * object into another of the same class property by property. During the copy the bracket is held
 * open, so the receiver raises OnChange once at the end rather than once for each property.
 */
#include "gauges/GaugePersistent.h"

#include <QMetaProperty>

void TGaugePersistent::Changed()
{
    if (UpdateCount == 0 && OnChange)
        OnChange(this);
}

void TGaugePersistent::EndUpdate()
{
    if (UpdateCount > 0)
        --UpdateCount;
    Changed();
}

void TGaugePersistent::Assign(TPersistent* Source)
{
    if (!Source || Source->metaObject() != metaObject()) {
        TPersistent::Assign(Source);
        return;
    }
    const QMetaObject* mo = metaObject();
    BeginUpdate();
    try {
        // Starts after the properties the base class declares, so only those of this class and its
        // subclasses are copied.
        for (int i = TPersistent::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
            const QMetaProperty prop = mo->property(i);
            if (prop.isReadable() && prop.isWritable())
                prop.write(this, prop.read(Source));
        }
    } catch (...) {
        // The bracket is closed before rethrowing, so a failed copy leaves UpdateCount balanced
        // and still reports what it changed.
        EndUpdate();
        throw;
    }
    EndUpdate();
}
