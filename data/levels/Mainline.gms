<?xml version="1.0" encoding="UTF-8"?>
<game extralives="10000 25000 50000" order="1" description="The first line: bends, spirals, bombs and more.">
  <level src="main-01-first-steps.xml" theme="default"/>
  <level src="main-02-round-the-bend.xml" theme="default"/>
  <level src="main-03-chain-reaction.xml" theme="default"/>
  <level src="main-04-bombs-away.xml" theme="default"/>
  <level src="main-05-double-track.xml" theme="default"/>
  <level src="main-06-switchback.xml" theme="default"/>
  <level src="main-07-sorting-sidings.xml" theme="default"/>
  <level src="main-08-rainbow-bridge.xml" theme="default"/>
  <level src="main-09-night-express.xml" theme="default"/>
  <level src="main-10-spiral-staircase.xml" theme="default"/>
  <level src="main-11-full-steam.xml" theme="night"/>
  <level src="main-12-twin-cannons.xml" theme="night"/>
  <level src="main-13-colour-burst.xml" theme="night"/>
  <level src="main-14-rush-hour.xml" theme="night"/>
  <level src="main-15-helter-skelter.xml" theme="night"/>
  <level src="main-16-town-station.xml" theme="night"/>
  <level src="main-17-grand-terminus.xml" theme="night"/>
  <level src="main-18-crossing-gates.xml" theme="night"/>
  <level src="main-19-junction.xml" theme="night"/>
  <level src="main-20-last-stop.xml" theme="night"/>
</game>
