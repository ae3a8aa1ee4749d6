// NotificationData: the texts, icons and streak rules of the local reminders. Loaded from
// content/notification/; linked from the core's data asset. Its fields arrive with the service that reads
// them.
#pragma once

#include <string_view>

#include "services/fieldless_asset.h"

namespace Quorvin::Orvex::Core::Notification {

struct NotificationData {
    static constexpr std::string_view Folder = "notification";
};

inline void RegisterLoaders() {
    RegisterFieldlessLoader<NotificationData>();
}

}  // namespace Quorvin::Orvex::Core::Notification
