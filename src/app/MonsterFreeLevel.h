#pragma once

namespace deeper {

class Scene;

// --no-monsters: before a level scene's first frame, every monster the generator
// would spawn becomes an empty stand-in, so the level is laid out exactly as with
// monsters (the same draws pick the same templates) but nobody hunts in it.
void leaveMonstersOut(Scene& scene);

} // namespace deeper
