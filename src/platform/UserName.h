#pragma once
#include <string>

namespace pennix {

// The user's login name: the account of the effective user, else $USER, else "".
std::string userName();

}  // namespace pennix
