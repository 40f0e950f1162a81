<?xml version="1.0" encoding="UTF-8"?>
<game extralives="8000 20000 35000" order="2" description="Faster trains at dusk: crossings and long runs.">
  <level src="express-01-shuttle.xml" theme="dusk"/>
  <level src="express-02-whirlpool.xml" theme="dusk"/>
  <level src="express-03-overdrive.xml" theme="dusk"/>
  <level src="express-04-diamond-crossing.xml" theme="dusk"/>
  <level src="express-05-crossfire.xml" theme="dusk"/>
  <level src="express-06-night-mail.xml" theme="dusk"/>
  <level src="express-07-last-train.xml" theme="dusk"/>
  <level src="express-08-sprinter.xml" theme="dusk"/>
  <level src="express-09-five-lines.xml" theme="dusk"/>
  <level src="express-10-end-of-the-line.xml" theme="dusk"/>
</game>
