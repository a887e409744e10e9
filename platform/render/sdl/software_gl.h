#pragma once
// Mesa's llvmpipe, the OpenGL of machines without a graphics chip, wakes one thread per core for
// every frame it draws. The boxes this app redraws are small: past a few threads the waking costs
// more than the drawing (a painted stroke took twice the CPU on 15 threads as on 4), while a whole
// frame on 4 threads still draws well inside a page turn's budget.

namespace plat {

// Caps llvmpipe's threads unless LP_NUM_THREADS is already set; before any GL is opened.
void limitSoftwareGlThreads();

}  // namespace plat
