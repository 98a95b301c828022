// How the tree answers selection changes, clicks and right clicks.
#ifndef TABULON_APP_TREE_INTERACTION_H_
#define TABULON_APP_TREE_INTERACTION_H_

#include "platform/tree_view.h"

namespace tabulon {

struct App;

int HandleTreeNotification(App& app, const TreeNotification& notification);
void ShowNodeMenu(App& app);

}  // namespace tabulon

#endif  // TABULON_APP_TREE_INTERACTION_H_
