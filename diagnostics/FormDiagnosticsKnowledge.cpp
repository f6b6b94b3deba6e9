// The diagnostics window's Expert page: the knowledge base of service notes,
// filtered by a word on Enter, and the picture of the note clicked.
#include "admin/PictureFiles.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/KnowledgeBase.h"
#include "diagnostics/frames/FrameKnowledge.h"
#include "label/LabelFormBase.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/SvgGraphic.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

void TFormDiagnostics::BindKnowledgeControls()
{
    Bind(ToolButtonClearFilter, "ToolButtonClearFilter");
    Bind(LabeledEditFindKnowledge, "LabeledEditFindKnowledge");
    Bind(_UniScrollBox3, "_UniScrollBox3");
    Bind(_UniScrollBox22, "_UniScrollBox22");
    Bind(_ImageNotes, "_ImageNotes");
    ToolButtonClearFilter->OnClick = [this](TObject* s) { ToolButtonClearFilterClick(s); };
    LabeledEditFindKnowledge->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        KnowledgeEnter.Down(key);
    };
    LabeledEditFindKnowledge->OnKeyUp = [this](TObject* s, WORD& key, TShiftState shift) {
        LabeledEditFindKnowledgeKeyUp(s, key, shift);
    };
    // The notes' pictures are drawn as SVG.
    RegisterSvgFileFormat();
}

void TFormDiagnostics::LabeledEditFindKnowledgeKeyUp(TObject*, WORD& Key, TShiftState)
{
    // Typing changes nothing; Enter searches. A missing base is said then,
    // once, not at every key or every start.
    if (!KnowledgeEnter.Released(Key))
        return;
    if (!KnowledgeBaseExists()) {
        ClearNotes();
        LabelShowMessage(WideFormat(MessageTexts[TextKnowledgeMissing],
                                    {UTF8Decode(NativePathFromAnsi(KnowledgeFolder))}));
        return;
    }
    const WideString filter = LabeledEditFindKnowledge->GetText();
    ListKnowledge(filter);
    // An empty list says why; the notes that ship are English.
    const WideString said = KnowledgeFrameCount == 0 ? MessageText(TextNoKnowledgeFound, {filter}) : u"";
    if (!said.empty() || _StatusBarDiagnostics->GetSimpleText() == KnowledgeStatus)
        SayOnStatusLine(said);
    KnowledgeStatus = said;
}

void TFormDiagnostics::ListKnowledge(const WideString& filter)
{
    ClearNotes();
    for (const TKnowledgeItem& item : FindKnowledge(filter))
        AddKnowledge(item.Section, item.Description, item.PictureFile);
}

int TFormDiagnostics::AddKnowledge(const AnsiString& itemNumber, const AnsiString& description,
                                   const AnsiString& pictureFile)
{
    if (KnowledgeFrameCount >= MaxKnowledgeFrames)
        return -1;
    int index = KnowledgeFrameCount;
    while (index < MaxKnowledgeFrames && KnowledgeFrames[size_t(index)])
        ++index;
    if (index >= MaxKnowledgeFrames)
        return -1;
    auto* row = new TFrameKnowledge(this);
    KnowledgeFrames[size_t(index)] = row;
    row->SetTag(index);
    row->SetName("_KnowledgeFrame" + std::to_string(KnowledgeFrameCount));
    ++KnowledgeFrameCount;
    row->_LabelItemNumber->SetCaption(AnsiToWide(itemNumber));
    row->_LabelDescription->SetCaption(AnsiToWide(description));
    row->PictureFile = pictureFile;
    row->OnChoose = [this](TFrameKnowledge* r) { ShowKnowledgePicture(r); };
    // Each row goes below those already listed.
    row->SetBounds(0, index * TFrameKnowledge::RowHeight, _UniScrollBox3->GetClientWidth(),
                   TFrameKnowledge::RowHeight);
    row->SetAlign(alTop);
    row->SetParent(_UniScrollBox3);
    row->SetVisible(true);
    return index;
}

void TFormDiagnostics::ClearNotes()
{
    for (TFrameKnowledge*& row : KnowledgeFrames) {
        delete row;
        row = nullptr;
    }
    KnowledgeFrameCount = 0;
    // The picture shown is a row's: it goes with the rows.
    _ImageNotes->GetPicture()->SetGraphic(nullptr);
}

void TFormDiagnostics::ToolButtonClearFilterClick(TObject*)
{
    LabeledEditFindKnowledge->SetText(u"");
    ClearNotes();
}

void TFormDiagnostics::ShowKnowledgePicture(TFrameKnowledge* Row)
{
    if (Row->PictureFile.empty()) {
        LabelShowMessage(MessageText(TextKnowledgePictureOutside, {Row->_LabelItemNumber->GetCaption()}));
        return;
    }
    // The picture shown before stays when this one cannot be read.
    try {
        LoadPictureFile(_ImageNotes->GetPicture(), AnsiToWide(Row->PictureFile));
    } catch (const Exception& e) {
        LabelShowMessage(MessageText(TextPictureNotShown, {AnsiToWide(Row->PictureFile), PictureErrorReason(e)}));
    }
}
