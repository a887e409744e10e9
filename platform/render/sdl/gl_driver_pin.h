#pragma once
// Keeps Mesa's GL driver loaded once a GL renderer has used it.

namespace plat {

// Mesa unloads its driver when the last GL display closes; what it leaks then has no module to
// be recognised by, and a fresh renderer reloads the whole driver. Pinning it avoids both.
void pinGlDriver();

}  // namespace plat
