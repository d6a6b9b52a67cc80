/*
 * Registers the engine's types, then the test types under the names content files use, with the
 * value ranges, callable operations and per-scene limit those files are checked against.
 */
#include "ContentTypes.h"

#include "platform/EngineRegistration.h"
#include "platform/content/Registration.h"

namespace vantle::testing {

void RegisterContentTestTypes() {
  RegisterEngineTypes();
  RegisterEnum<Team>("Team", {{"NEUTRAL", Team::NEUTRAL}, {"BLUE", Team::BLUE}, {"RED", Team::RED}});
  Register<Settings>("Settings");
  Register<Row>("Row").Range("price", 0, 1000);
  Register<Probe>("Probe").Operation("Hit", &Probe::Hit).Operation("Add", &Probe::Add).MostPerScene(50);
  Register<Everything>("Everything").Range("ratio", 0, 1).Range("v3", -100, 100).Range("numbers", 0, 10);
}

}  // namespace vantle::testing
