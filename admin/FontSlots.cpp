/*
 * Fills the font slot boxes and selects a slot's font by name. FillSlotFontBox adds the screen's
 * fonts and "-", then selects item 0. The box is sorted, so "-" is item 0. SelectSlotFont searches
 * from item 1, so "-" is never matched by name and is selected only when no font matches.
 */
#include "admin/FontSlots.h"

#include "label/LabelFormBase.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/ShownText.h"

namespace {

// Font names this short are not worth a "not found" message ("-").
constexpr size_t QuietFontNameLength = 2;
constexpr const char* NoFont = "-";

} // namespace

void FillSlotFontBox(TComboBox* box)
{
    TStrings* items = box->GetItems();
    items->BeginUpdate();
    items->Clear();
    TStrings* fonts = Screen->Fonts();
    for (int i = 0; i < fonts->GetCount(); ++i)
        items->Add(fonts->Get(i));
    items->Add(NoFont);
    items->EndUpdate();
    box->SetItemIndex(0);
}

bool SelectSlotFont(const AnsiString& name, TComboBox* box, int slotNumber, bool report)
{
    TStrings* items = box->GetItems();
    for (int i = 1; i < items->GetCount(); ++i)
        if (AnsiCompareText(items->Get(i), name) == 0) {
            box->SetItemIndex(i);
            return true;
        }
    box->SetItemIndex(0);
    // Names of up to two characters, such as "-", fall back to "-" without a message.
    if (report && name.size() > QuietFontNameLength)
        LabelShowMessage(MessageText(TextFontNotFoundInSlot, {ShownText(name), slotNumber}));
    return false;
}
