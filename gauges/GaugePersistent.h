#pragma once
// TGaugePersistent: the base of the sub-objects that gauges publish as nested
// properties (bevels, palettes, scales, markers, bands). Each reports its
// changes through OnChange, which the owning gauge wires to a redraw; an
// update bracket folds several changes into one report.
#include "platform/rtl/Persistent.h"

class TGaugePersistent : public TPersistent {
    Q_OBJECT
public:
    explicit TGaugePersistent(QObject* parent = nullptr) : TPersistent(parent) {}

    // Reports a change unless an update is open.
    void Changed();
    void BeginUpdate() { ++UpdateCount; }
    // Ends one bracket and reports the change (also when none was open).
    void EndUpdate();
    int GetUpdateCount() const { return UpdateCount; }
    // From an object of the same class: every published property, with one
    // report; from anything else the base's assignment error.
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    // Stores Value and reports the change when it differs.
    template <class T> void SetField(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }

    int UpdateCount = 0;
};
