#include "stations/corn_script.h"

#include "platform/registry.h"

namespace sc {

void CornScript::Register(Registry& r) {
  r.Component<CornScript>("CornScript")
      .Field("cornPieces", &CornScript::cornPieces)
      .Field("parent", &CornScript::parent)
      .Field("validate", &CornScript::validate)
      .Field("cube", &CornScript::cube);
}

}  // namespace sc
