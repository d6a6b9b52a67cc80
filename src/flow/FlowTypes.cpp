#include "flow/FlowTypes.h"

#include "flow/LevelController.h"
#include "flow/LevelManager.h"
#include "flow/LevelStarter.h"
#include "flow/LoadingWorldController.h"
#include "platform/Registration.h"

namespace vantle {

void RegisterFlowTypes() {
  Register<LevelManager>("LevelManager")
      .Operation("CreateNewLevel", &LevelManager::CreateNewLevel)
      .Operation("DeleteOldLevel", &LevelManager::DeleteOldLevel)
      .Operation("GoToLevel", &LevelManager::GoToLevel)
      .Operation("NextLevel", &LevelManager::NextLevel)
      .Operation("Restart", &LevelManager::Restart);
  Register<LevelController>("LevelController");
  Register<LevelStarter>("LevelStarter");
  Register<LoadingWorldController>("LoadingWorldController");
}

}  // namespace vantle
