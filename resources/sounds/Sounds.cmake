# Sounds of the bundle; filled in by the sound recipes.
set(bundle_sounds)
