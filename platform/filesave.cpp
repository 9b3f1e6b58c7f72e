// Saving a file without losing its old content.
#include <functional>
#include <utility>

#include "testseam.h"

namespace {
std::function<int(PwFileOp)>& FaultHook()
{
    static std::function<int(PwFileOp)> hook;
    return hook;
}
} // namespace

void PwSetFileFaultHook(std::function<int(PwFileOp)> hook) { FaultHook() = std::move(hook); }
void PwClearFileFaultHook() { FaultHook() = nullptr; }
int PwFileFault(PwFileOp op) { return FaultHook() ? FaultHook()(op) : 0; }
