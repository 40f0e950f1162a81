<?xml version="1.0" encoding="UTF-8"?>
<game order="3" description="The foundry yard: many short tracks side by side.">
  <level src="yard-01-points.xml" theme="foundry"/>
  <level src="yard-02-shunting.xml" theme="foundry"/>
  <level src="yard-03-turntable.xml" theme="foundry"/>
  <level src="yard-04-level-crossing.xml" theme="foundry"/>
  <level src="yard-05-signal-box.xml" theme="foundry"/>
  <level src="yard-06-goods-yard.xml" theme="foundry"/>
  <level src="yard-07-freight-line.xml" theme="foundry"/>
  <level src="yard-08-marshalling-yard.xml" theme="foundry"/>
  <level src="yard-09-grand-junction.xml" theme="foundry"/>
  <level src="yard-10-roundhouse.xml" theme="foundry"/>
</game>
