#pragma once
// holegame --cost-report SCENE: a level designer's view of what a scene is worth. The content
// is read and checked as for a game, the scene is loaded on its own (its objects come to life,
// no frame runs) and a CostFinder placed in it totals its eatables. The finder's log lines go
// to the log (stderr) and the same lines to `out`, so a shell user sees them.
#include "app/Options.h"

#include <cstdio>

// Returns the process exit code: 0 after the report, 2 when the scene does not exist or is the
// game scene (its managers would open the saved game and the services), 3 for broken content.
int RunCostReport(const Options& options, std::FILE* out = stdout);
