<?xml version="1.0" encoding="UTF-8"?>
<game>
  <level src="first-01.xml" theme="default"/>
  <level src="first-02.xml" theme="night"/>
  <level src="first-03.xml" theme="default"/>
</game>
