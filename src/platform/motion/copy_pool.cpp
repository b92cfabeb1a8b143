/*
 * Builds the fault for an oversized pool count and hands it to the owner's scene rather than
 * throwing it.
 */
#include "platform/motion/copy_pool.h"

namespace sc {

void ReportFullPool(const Component& owner, const std::string& countField) {
  owner.scene().ReportFault(
      SceneFault(countField + " asks for more than a pool holds (" +
                 std::to_string(kMaxPoolCopies) + " copies); the pool is full"),
      &owner, countField);
}

}  // namespace sc
