#include "visu/RunTimeOptions.h"

#include "model/base/XMLIniFile.h"

namespace zyn {

void WriteRunTimeOptions(const std::string& fileName, const std::string& firstPage, bool connectOnStart) {
  // An existing file is read first so that its other entries stay; one that cannot be read whole
  // is reported (naming it) and left as it is, rather than replaced by the entries read from it.
  TXMLIniFile ini(fileName, TXMLIniFile::tfStrict);
  ini.WriteString("Options", "Port", "1");
  ini.WriteString("Options", "FirstPage", firstPage);
  ini.WriteBool("System", "ConnectOnStart", connectOnStart);
  ini.UpdateFile();  // here, so that a failure reaches the caller
}

}  // namespace zyn
