#pragma once
// A library as the start leaves it: "Eltern", whose variable "UNTER" (vtFunction) uses the tool
// "Kind" (with the output variable "AUSGANG") as a sub-tool, and "Kind" itself. Written in the raw
// form with the sub-tool embedded and read back into `library`, which then binds the sub-tool to
// its own "Kind", as the programme binds the libraries it loads.

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/base/Streams.h"

#include <memory>

namespace zyn::test {

inline void LoadBoundParentAndChild(TZYNFunktionsListe& library) {
  auto variable = [](TZYNFunction& tool, const char* name, int16_t type) -> TVariable& {
    auto v = std::make_unique<TVariable>();
    v->VarName = name;
    v->SetVarType(type);
    return *tool.Variables.Add(std::move(v));
  };
  TZYNFunktionsListe written;
  auto inner = std::make_unique<TZYNFunction>();
  inner->SetName("Kind");
  variable(*inner, "AUSGANG", vtAusgang);
  auto parent = std::make_unique<TZYNFunction>();
  parent->SetName("Eltern");
  TVariable& subs = variable(*parent, "UNTER", vtFunction);
  TVarEntry entry("Kind", {});
  auto sub = std::make_unique<TZYNSubFunction>();
  sub->Name.SetText("Kind");
  auto copy = std::make_unique<TZYNFunction>();
  copy->CopyFrom(*inner);
  sub->SetOwnedFunction(std::move(copy));
  entry.SetSubFunction(std::move(sub));
  subs.Objects().push_back(std::move(entry));
  written.Add("Eltern", std::move(parent));
  written.Add("Kind", std::move(inner));
  TMemoryStream stream;
  written.SaveToStream(stream);
  stream.SetPosition(0);
  library.LoadFromStream(stream);
  library.BindSubFunctions();
}

}  // namespace zyn::test
