#pragma once
// The readable layout format of resources/forms/*.form, and its conversion to
// and from the binary layout stream that TReader and TWriter speak:
//
//   object FormMain: TFormMain          nested components: "object Name: TClass"
//     Left = 10                          integers (also $FF), floats (1.5, 2.5e3)
//     Caption = 'Label ''1'''#13#10'x'   strings in UTF-8, '' for a quote, #n code units,
//                                        pieces joined by + across lines
//     Align = alClient                   identifiers (enumerations), True, False, nil
//     Anchors = [akLeft, akTop]          sets
//     Font.Name = 'Arial'                properties of a sub-object
//     Items.Strings = ( 'a' 'b' )        lists (a string list's items)
//     Panels = < item Width = 50 end >   collections
//     Data = { 0A0BFF }                  binary data in hex
//     OnClick = ButtonOKClick            events: accepted, ignored (bound in code)
//     object ButtonOK: TButton
//     end
//   end
//
// Garbled text raises EParserError "<what> on line <n>"; a layout that parses
// but does not fit the classes raises EReadError (or EClassNotFound) with the
// line of the property or component appended.
#include "platform/rtl/Component.h"

#include <vector>

class TStream;

// Where a property or component header of the text landed in the binary.
struct TLayoutLine {
    int64_t Offset;
    int Line;
};

void ObjectTextToBinary(TStream* Input, TStream* Output);
void ObjectBinaryToText(TStream* Input, TStream* Output);

// The binary layout of Text; Lines (when given) gets the line of each
// property and component header.
std::string LayoutTextToBinary(const std::string& Text, std::vector<TLayoutLine>* Lines = nullptr);
std::string LayoutBinaryToText(const std::string& Binary);

// Reads a layout in text form into Instance (made from the class registry
// when nullptr) and returns it.
TComponent* ReadComponentLayoutText(const std::string& Text, TComponent* Instance);
std::string WriteComponentLayoutText(TComponent* Instance);

// Reads the compiled-in layout ":/forms/<LayoutName>.form" into Instance:
// the binary form the build made of it (":/layouts/<LayoutName>.form") where
// there is one, else its text; errors tell the line of the text either way.
// A missing layout raises EResNotFound "Resource <LayoutName>.form not found".
TComponent* ReadComponentLayout(const AnsiString& LayoutName, TComponent* Instance);
