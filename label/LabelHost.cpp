/*
 * Keeps the installed host pointer and falls back to one static host whose methods do nothing.
 */
#include "label/LabelHost.h"

namespace {

TLabelHost PlainHost;
TLabelHost* Installed = nullptr;

} // namespace

TLabelHost* LabelHost()
{
    return Installed ? Installed : &PlainHost;
}

void SetLabelHost(TLabelHost* host)
{
    Installed = host;
}
