/*
 * Finds the login name: the effective user's password entry, then $USER, then an empty string.
 */
#include "platform/UserName.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace pennix {

std::string userName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    if (const char* user = std::getenv("USER")) return user;
    return {};
}

}  // namespace pennix
