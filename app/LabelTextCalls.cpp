#include "app/LabelTextCalls.h"

#include "label/LabelFormBase.h"

bool LabelTextAvailable()
{
    return false;
}

bool WriteActiveLabel(TComponent*, const AnsiString&)
{
    LabelShowMessage(u"Labels cannot be saved yet: this build has no label writer.");
    return false;
}

std::string CopyActiveLabelObjects(TComponent*)
{
    return {};
}

void ReadLabelText(const char*, size_t, int)
{
    LabelShowMessage(u"Labels cannot be read yet: this build has no label reader.");
}
