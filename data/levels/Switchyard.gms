<?xml version="1.0" encoding="UTF-8"?>
<game order="3">
  <level src="yard-01-points.xml" theme="night"/>
  <level src="yard-02-shunting.xml" theme="default"/>
  <level src="yard-03-turntable.xml" theme="night"/>
  <level src="yard-04-level-crossing.xml" theme="default"/>
  <level src="yard-05-signal-box.xml" theme="night"/>
  <level src="yard-06-goods-yard.xml" theme="default"/>
  <level src="yard-07-freight-line.xml" theme="night"/>
  <level src="yard-08-marshalling-yard.xml" theme="default"/>
  <level src="yard-09-grand-junction.xml" theme="night"/>
  <level src="yard-10-roundhouse.xml" theme="default"/>
</game>
