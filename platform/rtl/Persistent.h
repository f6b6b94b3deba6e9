#pragma once
// TPersistent: an object that can be assigned from another and whose
// published properties (Q_PROPERTY) can be read and written by name.
#include "platform/rtl/Types.h"

#include <QObject>

class TFiler;

class TPersistent : public QObject, public TObject {
    Q_OBJECT
public:
    explicit TPersistent(QObject* parent = nullptr);
    ~TPersistent() override;

    // Copies Source into this object; a class that cannot raises EConvertError
    // "Cannot assign a <source class> to a <this class>".
    virtual void Assign(TPersistent* Source);
    virtual AnsiString GetNamePath();
    AnsiString ClassName() const;

protected:
    virtual void AssignTo(TPersistent* Dest);
    // Lets a class store values that are not published properties.
    virtual void DefineProperties(TFiler* Filer);
    virtual TPersistent* GetOwner();

    friend class TFiler;
    friend class TReader;
    friend class TWriter;
};
