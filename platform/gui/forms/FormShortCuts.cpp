#include "platform/gui/forms/FormShortCuts.h"

#include <vector>

namespace {

std::vector<TFormShortCutHandler>& Handlers()
{
    static std::vector<TFormShortCutHandler> handlers;
    return handlers;
}

bool Dispatch(TCustomForm* Form, TMessage& Message)
{
    // Iterates over a copy, so a handler that adds another handler while it runs does not break
    // the loop; the new handler takes part from the next key on.
    for (const TFormShortCutHandler& handler : std::vector<TFormShortCutHandler>(Handlers()))
        if (handler(Form, Message))
            return true;
    return false;
}

} // namespace

void AddFormShortCutHandler(TFormShortCutHandler Handler)
{
    Handlers().push_back(std::move(Handler));
}

void InstallFormShortCuts(TCustomForm* Form)
{
    if (Form && !Form->MenuShortCut)
        Form->MenuShortCut = Dispatch;
}
