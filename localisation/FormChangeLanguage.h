#pragma once
// TFormChangeLanguage: "Language". The developer window's prompt for one
// text while a translator walks a window: which window, file, component,
// class and property it is, the English text, and an edit for the text in
// the current language. OK stores it and goes on; "Next Form" leaves the
// window's remaining texts as they are.
#include "widgets/controls/UniForms.h"

class TUniLabel;
class TUniLabeledEdit;
class TUniButton;

class TFormChangeLanguage : public TUniForm {
    Q_OBJECT
public:
    explicit TFormChangeLanguage(TComponent* AOwner);
    ~TFormChangeLanguage() override;

    TUniLabel* LabelForm = nullptr;
    TUniLabel* LabelLanguageFile = nullptr;
    TUniLabel* LabelComponentName = nullptr;
    TUniLabel* LabelTypeComponent = nullptr;
    TUniLabel* LabelTypeProperty = nullptr;
    TUniLabel* LabelEnglishText = nullptr;
    TUniLabel* _LabelCurrentForm = nullptr;
    TUniLabel* _LabelLanguageFile = nullptr;
    TUniLabel* _LabelComponent = nullptr;
    TUniLabel* _LabelComponentType = nullptr;
    TUniLabel* _LabelPropertyType = nullptr;
    TUniLabel* _LabelCurrentEnglishText = nullptr;
    TUniLabeledEdit* LabeledEditChangeLanguageProperty = nullptr;
    TUniButton* ButtonOk = nullptr;
    TUniButton* ButtonNextForm = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void ButtonOkClick(TObject* Sender);
    void ButtonNextFormClick(TObject* Sender);
};

extern TFormChangeLanguage* FormChangeLanguage;
