#pragma once
// A link button: carries the address it opens.
#include <string>

#include "game/ui/GameButton.h"

namespace chowline {

class UrlButton : public GameButton {
public:
    ~UrlButton() override = 0;

    // Asks the platform to open `_url`. The platform opens only http, https and mailto addresses
    // and logs an error for anything else.
    void OpenURL();

    // Authored: the address to open.
    std::string _url;
};

}  // namespace chowline
