// node_umask.cpp -- the simulator under node starts with node's own umask
//
// The WebAssembly C library keeps a umask of its own that starts at 0777, so
// the mode the simulator gives its outputs from the umask (sim/output_file.cpp)
// would be 0000: files nobody can read. Linked into zambrello-sim.js alone.
#include <emscripten.h>
#include <sys/stat.h>

namespace {

// clang-format off
EM_JS(int, nodeUmask, (), { return process.umask(); });
// clang-format on

__attribute__((constructor)) void takeNodeUmask()
{
    umask(static_cast<mode_t>(nodeUmask()));
}

}  // namespace
