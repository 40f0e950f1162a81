<?xml version="1.0" encoding="UTF-8"?>
<game order="1" description="The first line: bends, spirals, bombs and more.">
  <level src="main-01-first-steps.xml" theme="default"/>
  <level src="main-02-round-the-bend.xml" theme="default"/>
  <level src="main-03-spiral-staircase.xml" theme="night"/>
  <level src="main-04-switchback.xml" theme="default"/>
  <level src="main-05-bombs-away.xml" theme="night"/>
  <level src="main-06-double-track.xml" theme="default"/>
  <level src="main-07-junction.xml" theme="night"/>
  <level src="main-08-full-steam.xml" theme="default"/>
  <level src="main-09-rainbow-bridge.xml" theme="night"/>
  <level src="main-10-colour-burst.xml" theme="night"/>
  <level src="main-11-chain-reaction.xml" theme="default"/>
  <level src="main-12-twin-cannons.xml" theme="default"/>
  <level src="main-13-night-express.xml" theme="night"/>
  <level src="main-14-rush-hour.xml" theme="default"/>
  <level src="main-15-grand-terminus.xml" theme="night"/>
  <level src="main-16-crossing-gates.xml" theme="night"/>
  <level src="main-17-town-station.xml" theme="default"/>
  <level src="main-18-sorting-sidings.xml" theme="night"/>
  <level src="main-19-helter-skelter.xml" theme="default"/>
  <level src="main-20-last-stop.xml" theme="night"/>
</game>
