<?xml version="1.0"?>
<game>
  <level src="burst.xml" theme="night"/>
  <level src="gentle.xml"/>
  <other/>
  <level src="two-stations.xml" theme="default"/>
  <level src="station.xml" theme="night"/>
  <level src="first-03.xml" theme="default"/>
</game>
