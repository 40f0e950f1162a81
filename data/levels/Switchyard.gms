<?xml version="1.0" encoding="UTF-8"?>
<game extralives="10000 25000 40000" order="3" description="The foundry yard: many short tracks side by side.">
  <level src="yard-01-freight-line.xml" theme="foundry"/>
  <level src="yard-02-signal-box.xml" theme="foundry"/>
  <level src="yard-03-shunting.xml" theme="foundry"/>
  <level src="yard-04-turntable.xml" theme="foundry"/>
  <level src="yard-05-points.xml" theme="foundry"/>
  <level src="yard-06-level-crossing.xml" theme="foundry"/>
  <level src="yard-07-grand-junction.xml" theme="foundry"/>
  <level src="yard-08-marshalling-yard.xml" theme="foundry"/>
  <level src="yard-09-goods-yard.xml" theme="foundry"/>
  <level src="yard-10-roundhouse.xml" theme="foundry"/>
</game>
