/*
 * Maps a purchase failure to a localisation key and writes that key's text into the dialog, doing
 * nothing when the text widget is gone.
 */
#include "overlay/view_shop_error.h"

#include "framework/localisation/localized.h"

namespace Quorvin::Orvex::Bar {

namespace {

void Write(engine::Text* text, const std::string& key) {
    if (text != nullptr) text->SetText(Quorvin::Localized::GetCopy(key, "N/A"));
}

}  // namespace

void ViewShopError::SetDefaultReason() {
    Write(message.Get(), defaultMessage);
}

void ViewShopError::SetReason(engine::PurchaseFailureReason reason) {
    for (const ErrorMessage& entry : errorMessages)
        if (entry.reason == reason) return Write(message.Get(), entry.message);
    // Reached only when no entry matched, since a match returns from the loop.
    Write(message.Get(), defaultMessage);
}

}  // namespace Quorvin::Orvex::Bar
