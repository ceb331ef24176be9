#pragma once

namespace pennix {

// The desktop's short "not possible" sound (a typed character refused at the line length limit).
void PlaySystemAsterisk();

}  // namespace pennix
