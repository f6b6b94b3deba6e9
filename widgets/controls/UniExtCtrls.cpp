/*
 * Swaps the image's picture for a TUniPicture that keeps its change handler.
 */
#include "widgets/controls/UniExtCtrls.h"

TUniImage::TUniImage(TComponent* AOwner) : TUniWide<TImage>(AOwner)
{
    auto* wide = new TUniPicture(this);
    wide->OnChange = std::move(Picture->OnChange);
    delete Picture;
    Picture = wide;
}
