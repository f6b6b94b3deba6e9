#pragma once
// The standard window actions of an MDI frame: cascade, tile, close the
// active child. Without handlers of their own they act on the frame form
// (Form, or the active or main form that is an MDI frame) and are enabled
// while it has children.
#include "platform/gui/menus/ActnList.h"

class TCustomForm;

class TWindowAction : public TAction {
    Q_OBJECT
    Q_PROPERTY(TCustomForm* Form READ GetForm WRITE SetForm)
public:
    explicit TWindowAction(TComponent* AOwner);

    TCustomForm* GetForm() const { return Form; }
    void SetForm(TCustomForm* Value);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The frame form of a target.
    TCustomForm* FrameOf(TObject* Target) const;

private:
    TCustomForm* Form = nullptr;
};

class TWindowClose : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowClose(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
};

class TWindowCascade : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowCascade(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};

class TWindowTileHorizontal : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowTileHorizontal(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};

class TWindowTileVertical : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowTileVertical(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};

class TWindowArrange : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowArrange(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};
