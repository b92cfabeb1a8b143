#include "stations/corn_script.h"

#include "platform/files/registry.h"

namespace sc {

void CornScript::Register(Registry& r) {
  r.Component<CornScript>("CornScript")
      .Describe("One corn model that the corn peeler peels.")
      .Field("cornPieces", &CornScript::cornPieces)
      .Field("parent", &CornScript::parent)
      .Field("validate", &CornScript::validate)
      .Field("cube", &CornScript::cube);
}

}  // namespace sc
