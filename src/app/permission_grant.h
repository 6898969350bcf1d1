// Vantrel's permission grant: the commands its page may call, for the window "main"
// and local content only, with the fs and opener scopes.
#pragma once

#include "webshell/grant.h"

namespace vantrel {

webshell::PermissionGrant permission_grant();

}  // namespace vantrel
