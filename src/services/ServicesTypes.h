#pragma once
// Registers the analytics and social services' components.

namespace vantle {

void RegisterServicesTypes();

}  // namespace vantle
