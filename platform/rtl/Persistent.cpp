/*
 * Default assignment for TPersistent: Assign rejects nil and asks the source's AssignTo to copy
 * into this object, whose base version raises EConvertError naming both classes.
 */
#include "platform/rtl/Persistent.h"

#include "platform/rtl/Exceptions.h"

TPersistent::TPersistent(QObject* parent) : QObject(parent) {}

TPersistent::~TPersistent() = default;

void TPersistent::Assign(TPersistent* Source)
{
    if (!Source)
        throw EConvertError("Cannot assign a nil to a " + ClassName());
    Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest)
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " +
                        (Dest ? Dest->ClassName() : AnsiString("nil")));
}

void TPersistent::DefineProperties(TFiler*) {}

TPersistent* TPersistent::GetOwner()
{
    return nullptr;
}

AnsiString TPersistent::GetNamePath()
{
    return ClassName();
}

AnsiString TPersistent::ClassName() const
{
    // Names the most derived class declaring Q_OBJECT, via the Qt meta-object.
    return metaObject()->className();
}
