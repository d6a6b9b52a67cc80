#pragma once

namespace vantle {

// The windows and screens, with the operations their controls bind to.
void RegisterUiTypes();

}  // namespace vantle
