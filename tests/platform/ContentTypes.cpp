#include "ContentTypes.h"

#include "platform/EngineRegistration.h"
#include "platform/content/Registration.h"

namespace vantle::testing {

void RegisterContentTestTypes() {
  RegisterEngineTypes();
  RegisterEnum<Team>("Team", {{"NEUTRAL", Team::NEUTRAL}, {"BLUE", Team::BLUE}, {"RED", Team::RED}});
  Register<Settings>("Settings");
  Register<Probe>("Probe").Operation("Hit", &Probe::Hit).Operation("Add", &Probe::Add);
  Register<Everything>("Everything");
}

}  // namespace vantle::testing
