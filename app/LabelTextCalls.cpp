/*
 * Passes the active label to the label writer in save or copy mode, and passes label text to the
 * script reader. The reader's picture-size flag becomes the result.
 */
#include "app/LabelTextCalls.h"

#include "label/LabelScriptReader.h"
#include "label/LabelWriter.h"

#include <limits>

bool LabelTextAvailable()
{
    return true;
}

bool WriteActiveLabel(TComponent* owner, const WideString& fileName)
{
    return WriteLabel(owner, fileName, wmSave);
}

std::string CopyActiveLabelObjects(TComponent* owner)
{
    // The buffer is emptied first, so the text returned holds only what this copy wrote.
    LabelTextBuffer.clear();
    if (!WriteLabel(owner, WideString(), wmCopy))
        return {};
    return LabelTextBuffer;
}

bool ReadLabelText(const char* text, size_t length, int mode)
{
    // The reader takes a 32-bit length; label files are far below it.
    if (length > size_t(std::numeric_limits<int32_t>::max()))
        return true;
    bool picturesTooLarge = false;
    ParseLabelScript(text, int32_t(length), uint8_t(mode), &picturesTooLarge);
    return !picturesTooLarge;
}
