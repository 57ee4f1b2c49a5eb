#include "assets/assets.h"

namespace assets {

Blob Find(std::string_view) { return {}; }

}  // namespace assets
