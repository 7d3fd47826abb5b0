MP3Twinkle, Twinkle, Little StarWords 1806, melody 1761; public domainJane Taylor (words), traditional (melody)Syllabeat demoTwin 2400 kle  3000 twin 3600 kle  4200 lit 4800 tle  5400 star,
 6000 How  7200 I  7800 won 8400 der  9000 what  9600 you  10200 are!
 10800 Up  12000 a 12600 bove  13200 the  13800 world  14400 so  15000 high,
 15600 Like  16800 a  17400 dia 18000 mond  18600 in  19200 the  19800 sky.
 20400 Twin 21600 kle  22200 twin 22800 kle  23400 lit 24000 tle  24600 star,
 25200 How  26400 I  27000 won 27600 der  28200 what  28800 you  29400 are! 30000 