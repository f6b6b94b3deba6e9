#pragma once
// Base of pens, brushes and fonts: a persistent object that tells its owner
// (a canvas, a control) when it changes.
#include "platform/rtl/Persistent.h"

class TGraphicsObject : public TPersistent {
    Q_OBJECT
public:
    explicit TGraphicsObject(QObject* parent = nullptr) : TPersistent(parent) {}

    TNotifyEvent OnChange;

protected:
    void Changed();
    // Stores a property value and notifies, unless it is unchanged.
    template <class T> void Update(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }
};
