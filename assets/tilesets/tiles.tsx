<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="tiles" tilewidth="32" tileheight="32" spacing="2" margin="2" tilecount="60" columns="15">
 <image source="../sprites/tiles.png" width="512" height="138"/>
  <tile id="0" type="solid">
   <properties>
    <property name="sprite" value="ground"/>
   </properties>
  </tile>
  <tile id="16" type="slope_up"/>
  <tile id="17" type="slope_down"/>
  <tile id="23" type="through">
   <properties>
    <property name="sprite" value="through"/>
   </properties>
  </tile>
  <tile id="25" type="ladder"/>
  <tile id="27" type="water">
   <properties>
    <property name="sprite" value="water_surface"/>
   </properties>
  </tile>
  <tile id="31" type="water"/>
  <tile id="42" type="solid">
   <properties>
    <property name="tag" value="ClimbOnTop"/>
   </properties>
  </tile>
  <tile id="43" type="solid"/>
</tileset>
