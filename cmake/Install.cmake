# Installation rules (filled in with the launcher, desktop entry and icons).
