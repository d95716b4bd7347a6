// Español.
(function(root) {
'use strict';
var catalog = {
  tag : 'es',
  name : 'Español',
  messages : {
    'page.title' : 'Configuración de Kestrova LQ-5810A',
    'page.noBridge' :
        'Esta página es el asistente de configuración del programa Launara y solo funciona dentro de él.',
    'header.title' : 'Configuración de la cámara',
    'language.label' : 'Idioma',
    'steps.label' : 'Pasos de la configuración',
    'steps.search' : 'Buscar',
    'steps.login' : 'Contraseña',
    'steps.wifi' : 'Wi-Fi',
    'steps.address' : 'Dirección',
    'steps.apply' : 'Aplicar',
    'steps.done' : 'Listo',

    'common.back' : 'Atrás',
    'common.next' : 'Siguiente',
    'common.optional' : '(opcional)',
    'common.sentences' : '{first} {second}',

    'error.noBridge' : 'Esta página solo funciona dentro del programa Launara.',
    'error.failed' : 'El programa no pudo realizar la petición ({detail}).',
    'error.unexpected' : 'Respuesta inesperada del programa (estado {status}).',
    'error.unexpectedMessage' : 'Respuesta inesperada del programa (estado {status}: {message}).',
    'error.noAnswer' : 'El programa no respondió. Vuelva a intentarlo.',

    'camera.named' : '\u00ab{label}\u00bb ({ip})',
    'camera.unnamed' : 'sin nombre ({ip})',
    'camera.noName' : '(sin nombre)',
    'camera.detail' : 'Dirección {ip}  \u00b7  MAC {mac}',
    'camera.network' : 'Máscara {mask}  \u00b7  Puerta de enlace {gateway}',
    'camera.sharesAddress' : 'Otra cámara de esta lista tiene la misma dirección.',

    'search.title' : 'Buscar la cámara',
    'search.intro' : 'Conecte la cámara a la corriente y a la misma red que este equipo, y luego busque. ' +
                         'La búsqueda tarda unos {duration}.',
    'search.legend' : 'Cámaras encontradas: elija la que quiere configurar',
    'search.emptyTitle' : 'Ninguna cámara respondió.',
    'search.emptyCheck' : 'Compruebe que:',
    'search.emptyPower' : 'la cámara tiene corriente (su luz está encendida);',
    'search.emptyCable' : 'el cable de red está enchufado en los dos extremos;',
    'search.emptyNetwork' : 'este equipo está en la misma red que la cámara (el mismo switch o router).',
    'search.button' : 'Buscar cámaras',
    'search.again' : 'Buscar de nuevo',
    'search.searching' : 'Buscando\u2026 (unos {duration})',
    'search.failed' : 'La búsqueda falló (estado {status}).',
    'search.found' : {
      one : 'Se encontró {count} cámara.',
      many : 'Se encontraron {count} de cámaras.',
      other : 'Se encontraron {count} cámaras.',
    },
    'search.chooseFirst' : 'Elija primero una cámara.',
    'search.reachedInstead' :
        'El inicio de sesión llegaría en su lugar a la cámara {camera}, que aparece antes con la misma ' +
            'dirección. Configure primero esa (recibirá una dirección nueva) y luego busque de nuevo, o ' +
            'configúrelas juntas con \u00abConfigurar varias\u2026\u00bb.',

    'login.title' : 'Iniciar sesión y establecer una contraseña nueva',
    'login.lead' :
        'Cámara {camera}. Indique el usuario y la contraseña que tiene ahora, y la contraseña nueva que debe tener.',
    'login.user' : 'Usuario',
    'login.password' : 'Contraseña actual',
    'login.newPassword' : 'Contraseña nueva',
    'login.newPasswordHint' :
        'Como máximo {max} caracteres; las letras fuera de A\u2013Z cuentan como 2 o más.',
    'login.newPassword2' : 'Repita la contraseña nueva',
    'login.keep' : 'Conservar la contraseña nueva',
    'login.submit' : 'Cambiar la contraseña',
    'login.changedBefore' : 'La contraseña se cambió. Para cambiarla otra vez, escriba la nueva como ' +
                                'contraseña actual.',
    'login.noUser' : 'Escriba el usuario.',
    'login.working' : 'Iniciando sesión y cambiando la contraseña\u2026',
    'login.refused' : 'La cámara rechazó este usuario o esta contraseña.',
    'login.noAnswer' : 'La cámara no respondió en {ip}. Puede que haya salido de la red o cambiado de ' +
                           'dirección: vuelva atrás y busque de nuevo.',
    'login.busy' :
        'La cámara está ocupada con otras conexiones y no aceptó el inicio de sesión ahora. Espere ' +
            'un momento y vuelva a intentarlo.',
    'login.tooLong' : 'La cámara admite como máximo {max} bytes; esta contraseña es más larga.',
    'login.notTaken' :
        'El inicio de sesión funcionó, pero la cámara no aceptó la contraseña nueva: no tiene ' +
            'ninguna cuenta con este usuario (se distinguen mayúsculas y minúsculas) o rechazó ' +
            'el cambio.',

    'password.empty' : 'Elija una contraseña nueva.',
    'password.tooLongChars' : 'Demasiado larga: {count} caracteres; la cámara admite como máximo {max}.',
    'password.tooLongBytes' :
        'Demasiado larga: {count} bytes; la cámara admite como máximo {max} (las letras fuera de A\u2013Z cuentan como 2 o más).',
    'password.mismatch' : 'Las dos contraseñas nuevas no coinciden.',

    'wifi.title' : 'Elegir la red Wi-Fi',
    'wifi.lead' : 'Redes que detecta la cámara {camera}. Si la cámara solo va por cable, omita este paso.',
    'wifi.legend' : 'Redes',
    'wifi.refresh' : 'Actualizar la lista',
    'wifi.skip' : 'Sin Wi-Fi',
    'wifi.submit' : 'Usar esta red',
    'wifi.reading' : 'Preguntando a la cámara qué redes detecta\u2026',
    'wifi.none' :
        'La cámara no detecta ninguna red Wi-Fi. Acérquela al punto de acceso y actualice la lista, o continúe sin Wi-Fi.',
    'wifi.partUnread' : 'Parte de la lista no se pudo leer.',
    'wifi.loginRefused' :
        'La cámara rechazó el inicio de sesión. Vuelva atrás y escriba de nuevo su contraseña.',
    'wifi.listUnread' :
        'No se pudo leer la lista de la cámara: no respondió o ya no aparece en {ip}. Actualice la lista o continúe sin Wi-Fi.',
    'wifi.busy' :
        'La cámara está ocupada con otras conexiones y no aceptó el inicio de sesión para leer su lista. Espere un momento y actualice la lista.',
    'wifi.noName' : '(red sin nombre)',
    'wifi.detail' : '{security}  \u00b7  {rule}',
    'wifi.security.0' : 'Abierta',
    'wifi.security.1' : 'WEP',
    'wifi.security.2' : 'WPA-PSK',
    'wifi.security.3' : 'WPA-Enterprise',
    'wifi.security.4' : 'WPA2-PSK',
    'wifi.security.other' : 'Modo de seguridad {mode}',
    'wifi.keyOf' : 'Clave de \u00ab{name}\u00bb',
    'wifi.keyOfUnnamed' : 'Clave de la red sin nombre',
    'wifi.chooseOrSkip' : 'Elija una red o continúe sin Wi-Fi.',
    'wifi.checking' : 'Comprobando la red y la clave\u2026',
    'wifi.notListed' : 'La lista de la cámara ya no contiene esta red. Actualice la lista.',
    'wifi.keyRefused' : 'La clave no sirve para esta red: {rule}',

    'key.any' : 'Clave de cualquier longitud, o ninguna.',
    'key.upTo' : 'Clave de hasta {max} caracteres, o ninguna.',
    'key.range' : 'Clave de {min} a {max} caracteres.',
    'key.tooShortChars' : {
      one : 'La clave es demasiado corta: {count} carácter; hacen falta al menos {min}.',
      many : 'La clave es demasiado corta: {count} de caracteres; hacen falta al menos {min}.',
      other : 'La clave es demasiado corta: {count} caracteres; hacen falta al menos {min}.',
    },
    'key.tooShortBytes' : {
      one : 'La clave es demasiado corta: {count} byte; hacen falta al menos {min}.',
      many : 'La clave es demasiado corta: {count} de bytes; hacen falta al menos {min}.',
      other :
          'La clave es demasiado corta: {count} bytes (las letras fuera de A\u2013Z cuentan como 2 o más); hacen falta al menos {min}.',
    },
    'key.tooLongChars' : 'La clave es demasiado larga: {count} caracteres; se admiten como máximo {max}.',
    'key.tooLongBytes' :
        'La clave es demasiado larga: {count} bytes (las letras fuera de A\u2013Z cuentan como 2 o más); se admiten como máximo {max}.',

    'address.title' : 'Configuración de la dirección',
    'address.legend' : 'Cómo obtiene su dirección la cámara {camera}',
    'address.dhcp' : 'Automáticamente, de la red (DHCP)',
    'address.fixed' : 'Una dirección fija',
    'address.ip' : 'Dirección',
    'address.mask' : 'Máscara de subred',
    'address.gateway' : 'Puerta de enlace',
    'address.dns1' : 'Servidor DNS 1',
    'address.dns2' : 'Servidor DNS 2',
    'address.dhcpNote' : 'La cámara pide a la red su dirección, máscara, puerta de enlace y servidores DNS.',
    'address.submit' : 'Aplicar la configuración',
    'address.notDotted' : 'Escriba cuatro números de 0 a 255 separados por puntos, como 192.168.1.64.',
    'address.noIp' : 'Escriba la dirección nueva de la cámara.',
    'address.noMask' : 'Escriba la máscara de subred.',
    'address.badMask' : 'No es una máscara de subred: deben ser unos y después ceros, como 255.255.255.0.',
    'address.wholeSubnet' : 'Esta dirección es la de toda la subred o la de difusión; elija otra.',
    'address.isComputer' : 'Esta es la dirección de este ordenador; la cámara necesita una propia.',
    'address.isGateway' : 'Esta es la dirección de la puerta de enlace; la cámara necesita una propia.',
    'address.loopback' :
        'Las direcciones que empiezan por 127 no salen de cada equipo (loopback); elija otra.',
    'address.multicast' :
        'Las direcciones de 224 a 239 son para grupos de multidifusión, no para una cámara; elija ' +
            'otra.',
    'address.reserved' : 'Las direcciones que empiezan por 0 o desde 240 están reservadas; elija otra.',
    'address.linkLocal' :
        'Las direcciones que empiezan por 169.254 son solo para equipos que no obtuvieron ' +
            'dirección; elija otra.',
    'address.gatewayOutside' :
        'La puerta de enlace debe estar en la subred de la cámara: revise la dirección y la ' +
            'máscara.',

    'apply.title' : 'Aplicando la configuración',
    'apply.address' : 'Cambio de dirección',
    'apply.found' : 'Cámara encontrada de nuevo',
    'apply.written' : 'Configuración escrita en la cámara',
    'apply.back' : 'Volver a la dirección',
    'apply.backWifi' : 'Volver al Wi-Fi',
    'apply.changing' : 'Cambiando la dirección. Después se vuelve a buscar la cámara (unos {duration})\u2026',
    'apply.writing' : 'Escribiendo la configuración en la cámara\u2026',
    'apply.accepted' : 'aceptado',
    'apply.refused' : 'rechazado',
    'apply.refusedCode' : 'rechazado (código de error {code})',
    'apply.refusedNoCode' :
        'La cámara rechazó el cambio de dirección. Revise la configuración o busque de nuevo si la cámara ha salido de la lista.',
    'apply.refusedWhy' :
        'La cámara rechazó el cambio de dirección: {reason}. Revise la configuración o busque ' +
            'de nuevo si la cámara ha salido de la lista.',
    'apply.cameraGone' :
        'No se encontró la cámara: no respondió ninguna cámara con esta dirección MAC. Compruebe la alimentación y el cable, y busque de nuevo.',
    'apply.foundAt' : 'en {ip}',
    'apply.notFound' : 'no está en la lista nueva',
    'apply.late' :
        'La respuesta de la cámara no ha llegado después de {duration}. Si hay un cuadro de diálogo abierto, ciérrelo. Si no, busque de nuevo para ver la cámara tal como está ahora.',
    'apply.outcome.loginRefused' :
        'Tras el cambio de dirección la cámara rechazó el inicio de sesión, así ' +
            'que la configuración no se escribió. Busque de nuevo para volver al paso ' +
            'de la contraseña.',
    'apply.outcome.notFound' : 'La cámara no se encontró de nuevo tras el cambio de dirección, así que la ' +
                                   'configuración no se escribió. Busque de nuevo para encontrarla en su ' +
                                   'dirección nueva.',
    'apply.outcome.keyRule' :
        'La clave Wi-Fi aceptada antes ya no cumple la regla de la red (la lista de la ' +
            'cámara ha cambiado desde entonces). Elija de nuevo la red.',
    'apply.outcome.writeRefused' :
        'La cámara rechazó el registro de configuración. El programa mostró su código de error en un cuadro de diálogo.',

    'done.title' : 'Cámara configurada',
    'done.close' : 'Cerrar',
    'done.another' : 'Configurar otra cámara',
    'summary.camera' : 'Cámara',
    'summary.mac' : 'MAC',
    'summary.address' : 'Dirección',
    'summary.dhcp' : 'automática (DHCP)',
    'summary.dhcpNow' : 'automática (DHCP), ahora {ip}',
    'summary.reports' : '{ip} (la cámara indica ahora {found})',
    'summary.maskGateway' : 'Máscara, puerta de enlace',
    'summary.maskGatewayValue' : '{mask}, {gateway}',
    'summary.dns' : 'Servidores DNS',
    'summary.none' : 'ninguno',
    'summary.password' : 'Contraseña',
    'summary.passwordChanged' : 'cambiada (no se muestra)',
    'summary.passwordUnchanged' : 'sin cambios',
    'summary.wifi' : 'Wi-Fi',
    'summary.wifiNone' : 'ninguna',
    'summary.wifiUnnamed' : 'la red sin nombre',
    'summary.wifiNotChosen' : 'no elegida para esta cámara',
    'summary.wifiJoins' : 'La cámara se conecta a esta red con la clave que indicó (no se muestra).',
    'summary.wifiEarlier' :
        'El programa envía la última red aceptada, \u00ab{name}\u00bb, con cada cambio de ' +
            'dirección, así que esta cámara también la recibió, con su clave, si está en ' +
            'su lista.',
    'summary.wifiEmpty' :
        'Todavía no se ha aceptado ninguna red, así que la cámara recibió su configuración de ' +
            'dirección con la parte inalámbrica vacía.',

    'batch.batchStart' : 'Configurar varias\u2026',
    'batch.cameraNamed' : '\u00ab{label}\u00bb ({mac})',
    'batch.cameraUnnamed' : '(sin nombre) ({mac})',
    'batch.cameraCount' : {one : '{count} cámara', many : '{count} de cámaras', other : '{count} cámaras'},
    'batch.chooseTitle' : 'Elegir las cámaras',
    'batch.chooseLead' :
        'Cada cámara elegida aquí recibe el mismo usuario, la misma contraseña nueva y la misma ' +
            'red Wi-Fi, y una dirección propia. Las cámaras que comparten dirección se distinguen ' +
            'por su dirección MAC y su nombre.',
    'batch.chooseLegend' : 'Cámaras encontradas',
    'batch.chooseAll' : 'Todas las cámaras',
    'batch.sharesAddress' : {
      one : 'Comparte su dirección con {count} cámara más de la lista.',
      many : 'Comparte su dirección con otras {count} de cámaras de la lista.',
      other : 'Comparte su dirección con otras {count} cámaras de la lista.',
    },
    'batch.chooseNone' : 'Elija al menos una cámara.',
    'batch.planTitle' : 'Un plan para todas',
    'batch.planLead' : {
      one : 'Para {count} cámara elegida. No se cambia ninguna cámara hasta que haya visto el plan en una ' +
                'tabla y lo haya iniciado.',
      many :
          'Para las {count} de cámaras elegidas. No se cambia ninguna cámara hasta que haya visto el plan ' +
              'en una tabla y lo haya iniciado.',
      other :
          'Para las {count} cámaras elegidas. No se cambia ninguna cámara hasta que haya visto el plan en ' +
              'una tabla y lo haya iniciado.',
    },
    'batch.loginLegend' : 'Inicio de sesión, el mismo para todas las cámaras',
    'batch.wifiLegend' : 'Wi-Fi',
    'batch.wifiNone' : 'Sin Wi-Fi (solo cable)',
    'batch.wifiJoin' : 'Conectarse a una red',
    'batch.wifiRead' : 'Buscar las redes que detectan las cámaras',
    'batch.wifiReading' : 'Preguntando a una cámara qué redes detecta\u2026',
    'batch.wifiReadFirst' : 'Busque primero las redes y luego elija una.',
    'batch.wifiNoNetworks' : 'La cámara no detecta ninguna red Wi-Fi.',
    'batch.wifiLoginRefused' : 'Las cámaras rechazaron este usuario o esta contraseña.',
    'batch.wifiNoList' : 'Ninguna cámara elegida respondió con su lista de redes.',
    'batch.wifiChooseOne' : 'Elija una de las redes, o \u00abSin Wi-Fi (solo cable)\u00bb.',
    'batch.wifiEarlier' :
        'El programa aún conserva la red \u00ab{name}\u00bb aceptada antes y la envía con cada cambio de dirección, así que estas cámaras también la reciben. Para dejarlas solo con cable, reinicie el programa.',
    'batch.addressLegend' : 'Direcciones',
    'batch.modeRange' : 'Direcciones fijas, a partir de una primera dirección',
    'batch.modeFile' : 'Direcciones fijas de un archivo CSV',
    'batch.firstAddress' : 'Primera dirección',
    'batch.dhcpNote' : 'Cada cámara pide a la red su dirección, máscara, puerta de enlace y servidores DNS.',
    'batch.file' : 'Archivo de direcciones (CSV)',
    'batch.fileHint' :
        'Una línea por cámara: MAC, dirección y, si se quiere, máscara, puerta de enlace, DNS 1, ' +
            'DNS 2. Un campo vacío toma el valor del formulario; DHCP como dirección hace que esa ' +
            'cámara la pida a la red.',
    'batch.noFile' : 'Elija el archivo de direcciones.',
    'batch.fileErrors' : 'El archivo tiene errores; corríjalos y vuelva a elegirlo.',
    'batch.fileUnreadable' : 'No se pudo leer el archivo.',
    'batch.fileTooLarge' : 'Este archivo ocupa más de {max}, mucho más que un archivo de ' +
                               'direcciones de miles de cámaras; elija el archivo correcto.',
    'batch.lineError' : 'Línea {line}: {error}',
    'batch.csv.quote' : 'hay unas comillas sin cerrar.',
    'batch.csv.columns' : {
      one : '{count} campo; se esperan de 2 a 6 (MAC, dirección, máscara, puerta de enlace, DNS 1, DNS 2).',
      many :
          '{count} de campos; se esperan de 2 a 6 (MAC, dirección, máscara, puerta de enlace, DNS 1, DNS 2).',
      other :
          '{count} campos; se esperan de 2 a 6 (MAC, dirección, máscara, puerta de enlace, DNS 1, DNS 2).',
    },
    'batch.csv.mac' : '\u00ab{value}\u00bb no es una dirección MAC.',
    'batch.csv.notListed' : 'la búsqueda no encontró ninguna cámara con la MAC {value}.',
    'batch.csv.notChosen' : 'la cámara con la MAC {value} no está elegida.',
    'batch.csv.duplicateMac' : 'la MAC {value} ya aparece en la línea {other}.',
    'batch.csv.duplicateAddress' : 'la dirección {value} ya aparece en la línea {other}.',
    'batch.csv.addressInUse' : 'la dirección {value} es la de {camera}.',
    'batch.csv.badIp' : '\u00ab{value}\u00bb no es una dirección de cámara utilizable.',
    'batch.csv.badMask' : '\u00ab{value}\u00bb no es una máscara de subred.',
    'batch.csv.badGateway' : 'la puerta de enlace \u00ab{value}\u00bb no es una dirección IPv4 válida.',
    'batch.csv.badDns1' : 'el DNS 1 \u00ab{value}\u00bb no es una dirección IPv4 válida.',
    'batch.csv.badDns2' : 'el DNS 2 \u00ab{value}\u00bb no es una dirección IPv4 válida.',
    'batch.csv.refused' : '\u00ab{value}\u00bb: {reason}',
    'batch.csv.missing' : 'el archivo no tiene ninguna línea para la cámara elegida con la MAC {value}.',
    'batch.rangeExhausted' : {
      by : 'got',
      one : 'A partir de {value} la subred solo tiene {got} dirección libre para {cameras}.',
      many : 'A partir de {value} la subred solo tiene {got} de direcciones libres para {cameras}.',
      other : 'A partir de {value} la subred solo tiene {got} direcciones libres para {cameras}.',
    },
    'batch.review' : 'Mostrar el plan',
    'batch.reviewTitle' : 'Revisar el plan',
    'batch.reviewLeadWifi' : {
      one :
          '{count} cámara: iniciar sesión como \u00ab{user}\u00bb, establecer una contraseña nueva (no se muestra), conectarse a \u00ab{network}\u00bb (la clave no se muestra).',
      many :
          '{count} de cámaras, una tras otra: iniciar sesión como \u00ab{user}\u00bb, establecer una contraseña nueva (no se muestra), conectarse a \u00ab{network}\u00bb (la clave no se muestra).',
      other :
          '{count} cámaras, una tras otra: iniciar sesión como \u00ab{user}\u00bb, establecer una contraseña nueva (no se muestra), conectarse a \u00ab{network}\u00bb (la clave no se muestra).',
    },
    'batch.reviewLeadNoWifi' : {
      one :
          '{count} cámara: iniciar sesión como \u00ab{user}\u00bb, establecer una contraseña nueva (no se muestra), sin Wi-Fi.',
      many :
          '{count} de cámaras, una tras otra: iniciar sesión como \u00ab{user}\u00bb, establecer una contraseña nueva (no se muestra), sin Wi-Fi.',
      other :
          '{count} cámaras, una tras otra: iniciar sesión como \u00ab{user}\u00bb, establecer una contraseña nueva (no se muestra), sin Wi-Fi.',
    },
    'batch.reviewCaption' : 'Lo que recibe cada cámara',
    'batch.sameForAll' : 'Para todas las cámaras: {values}.',
    'batch.same.mask' : 'máscara {value}',
    'batch.same.gateway' : 'puerta de enlace {value}',
    'batch.same.dns' : 'DNS {value}',
    'batch.reviewTime' : 'Cada cámara tarda unos {each} en la búsqueda; el conjunto, unos {duration}.',
    'batch.go' : {
      one : 'Configurar {count} cámara',
      many : 'Configurar {count} de cámaras',
      other : 'Configurar {count} cámaras',
    },
    'batch.column.camera' : 'Cámara',
    'batch.column.mac' : 'MAC',
    'batch.column.now' : 'Dirección actual',
    'batch.column.address' : 'Dirección nueva',
    'batch.column.current' : 'Dirección',
    'batch.column.mask' : 'Máscara',
    'batch.column.gateway' : 'Puerta de enlace',
    'batch.column.dns' : 'DNS',
    'batch.column.wifi' : 'Wi-Fi',
    'batch.column.step' : 'Paso',
    'batch.column.message' : 'Mensaje',
    'batch.runTitle' : 'Configurando las cámaras',
    'batch.doneTitle' : 'Lote terminado',
    'batch.stoppedTitle' : 'Lote detenido',
    'batch.abortedTitle' : 'El lote no empezó',
    'batch.runCaption' : 'Paso de cada cámara',
    'batch.progress' : {
      one : '{done} de {count} cámara terminada',
      many : '{done} de {count} de cámaras terminadas',
      other : '{done} de {count} cámaras terminadas',
    },
    'batch.progressFailed' : {
      one : '{done} de {count} cámara terminada, {failed} con error',
      many : '{done} de {count} de cámaras terminadas, {failed} con error',
      other : '{done} de {count} cámaras terminadas, {failed} con error',
    },
    'batch.progressLeft' : '{progress}  \u00b7  quedan unos {duration}',
    'batch.stopping' : 'Deteniendo después de esta cámara\u2026',
    'batch.summary' : 'Configuradas: {done}; con error: {failed}.',
    'batch.summaryStopped' : 'Configuradas: {done}; con error: {failed}; sin empezar: {stopped}.',
    'batch.waitingLong' :
        'La respuesta de la cámara se retrasa. Si hay un cuadro de diálogo del programa abierto, ciérrelo.',
    'batch.stop' : 'Detener después de esta cámara',
    'batch.save' : 'Guardar los resultados\u2026',
    'batch.finish' : 'Volver a la búsqueda',
    'batch.step.waiting' : 'en espera',
    'batch.step.address' : 'dirección',
    'batch.step.wifi' : 'Wi-Fi',
    'batch.step.password' : 'contraseña',
    'batch.step.done' : 'terminado',
    'batch.step.failed' : 'error',
    'batch.step.stopped' : 'sin empezar',
    'batch.wifi.notReached' : 'sin realizar',
    'batch.wifi.joined' : 'conectada',
    'batch.wifi.none' : 'ninguna',
    'batch.wifi.failed' : 'error',
    'batch.ok' : 'Configurada.',
    'batch.problem.addressRefused' : 'Cambio de dirección rechazado: {reason}.',
    'batch.problem.cameraGone' : 'Cámara no encontrada: no respondió ninguna cámara con esta dirección MAC.',
    'batch.problem.writeLoginRefused' :
        'Tras el cambio de dirección la cámara rechazó el inicio de sesión; su ' +
            'configuración no se escribió.',
    'batch.problem.writeNotFound' : 'La cámara no se encontró de nuevo tras el cambio de dirección; su ' +
                                        'configuración no se escribió.',
    'batch.problem.writeKeyRule' :
        'La clave Wi-Fi no cumple la regla de la red; la configuración no se escribió.',
    'batch.problem.writeRefused' :
        'La cámara rechazó el registro de configuración (el programa mostró su código de error).',
    'batch.problem.writeUnexpected' :
        'Escritura de la configuración: respuesta inesperada ({status}: {message}).',
    'batch.problem.passwordRefused' :
        'La cámara rechazó el usuario o la contraseña; la contraseña no ha cambiado.',
    'batch.problem.passwordNoAnswer' :
        'La cámara no respondió en su dirección nueva; la contraseña no ha cambiado.',
    'batch.problem.passwordBusy' :
        'La cámara estaba ocupada con otras conexiones y no aceptó el inicio de sesión; la ' +
            'contraseña no ha cambiado. Vuelva a intentarlo con esta cámara dentro de un momento.',
    'batch.problem.passwordTooLong' :
        'La contraseña nueva es más larga de lo que admite la cámara; la contraseña no ha cambiado.',
    'batch.problem.passwordNotTaken' : 'La cámara no aceptó la contraseña nueva (no hay ninguna cuenta con ' +
                                           'este usuario, o se rechazó la escritura).',
    'batch.problem.passwordSilent' : 'Cambio de contraseña: el programa no respondió.',
    'batch.problem.passwordUnexpected' : 'Cambio de contraseña: respuesta inesperada ({status}).',
    'batch.problem.notFoundAgain' : 'La cámara no se encontró de nuevo tras el cambio de dirección.',
    'batch.problem.addressShared' :
        'La dirección nueva {address} es también la de {camera}, así que la contraseña no se cambió.',
    'batch.problem.noAnswer' : 'El programa no respondió.',
    'batch.problem.store' : 'El programa no aceptó los datos de inicio de sesión (estado {status}).',
    'batch.problem.wifiNotSeen' :
        'Las cámaras ya no detectan la red \u00ab{name}\u00bb. No se ha cambiado nada.',
    'batch.problem.wifiRefused' :
        'El programa no aceptó la red y la clave (estado {status}). No se ha cambiado nada.',
    'batch.problem.wifiLoginRefused' :
        'Las cámaras rechazaron este usuario o esta contraseña. No se ha cambiado nada.',
    'batch.problem.wifiNoList' :
        'Ninguna cámara elegida respondió con su lista de redes. No se ha cambiado nada.',

    'program.success' : 'correcto',
    'program.ssidNotListed' : 'la red no está en la lista de la cámara',
    'program.keyLength' : 'la longitud de la clave no sirve para la red',
    'program.deviceNotFound' : 'cámara no encontrada',
    'program.devicePassword' : 'usuario o contraseña incorrectos',
    'program.wifiWriteFailed' : 'la cámara rechazó la configuración',

    'discovery.1' : 'el componente de búsqueda de dispositivos no está en marcha',
    'discovery.2' : 'la petición no era válida',
    'discovery.3' : 'no se pudo usar la red',
    'discovery.4' : 'no respondió ninguna cámara con esta dirección MAC',
    'discovery.5' : 'la cámara no respondió a tiempo',
    'discovery.6' : 'la cámara rechazó la contraseña',
    'discovery.7' : 'la cámara rechazó esta configuración de dirección',
    'discovery.8' : 'la cámara no pudo guardar el cambio',
    'discovery.9' : 'no se entendió la respuesta de la cámara',
    'discovery.10' : 'la cámara no pudo demostrar que es auténtica',
    'discovery.code' : '{reason} (código de error {code})',
    'discovery.other' : 'código de error {code}',

    // ONVIF cameras
    'camera.channel.native' : 'Protocolo propio, cifrado',
    'camera.channel.onvifHttps' : 'ONVIF sobre HTTPS, cifrado',
    'camera.channel.onvifHttp' : 'ONVIF sobre HTTP, sin cifrar',
    'camera.onvifSharesAddress' :
        'Otra cámara de esta lista tiene la misma dirección, y ONVIF solo llega a una cámara por su dirección.',
    'search.onvifSharesAddress' :
        '{camera} habla ONVIF y tiene la misma dirección que otra cámara de la lista. ONVIF solo llega a una cámara por su dirección, así que el asistente no puede distinguirlas y no va a adivinar. Desconecte la otra cámara, busque de nuevo y configure primero esta.',
    'login.plainWarning' :
        'Esta cámara solo acepta su configuración por HTTP simple, sin cifrar. Cualquiera que pueda escuchar en esta red podría leer la contraseña nueva y la clave wifi que le dé.',
    'login.plainConsent' : 'Enviar a esta cámara la contraseña nueva y la clave wifi sin cifrar',
    'login.consentNeeded' :
        'Marque la casilla para enviarlas sin cifrar, o vuelva atrás y elija otra cámara.',
    'wifi.plainNote' : 'La clave va a la cámara sin cifrar, como usted aceptó.',
    'device.30' :
        'El certificado de la cámara no es el que mostró la primera vez, así que no se le envió nada. Si sustituyó o restableció esta cámara, borre su línea de ~/.local/state/launara/certificate-pins y vuelva a intentarlo; si no, puede que otro dispositivo se haga pasar por la cámara.',
    'device.31' :
        'El asistente no puede leer ni escribir su archivo de certificados de cámaras (~/.local/state/launara/certificate-pins), así que no envió nada. Compruebe que el archivo y su carpeta sean suyos.',
    'device.32' :
        'La cámara confirmó el cambio, pero al leerlo de nuevo muestra el valor anterior: el cambio no se hizo.',
    'device.33' : 'La cámara rechazó la contraseña nueva por ser demasiado débil.',
    'device.33rules' : 'La cámara rechazó la contraseña nueva por ser demasiado débil. Pide {rules}.',
    'device.34' :
        'La cámara recibiría el secreto sin cifrar, y usted no lo aceptó, así que no se envió nada.',
    'rule.minLength' : {
      one : 'al menos {count} carácter',
      many : 'al menos {count} de caracteres',
      other : 'al menos {count} caracteres'
    },
    'rule.upperCase' : {
      one : 'al menos {count} mayúscula',
      many : 'al menos {count} de mayúsculas',
      other : 'al menos {count} mayúsculas'
    },
    'rule.digits' : {
      one : 'al menos {count} dígito',
      many : 'al menos {count} de dígitos',
      other : 'al menos {count} dígitos'
    },
    'rule.special' : {
      one : 'al menos {count} carácter que no sea letra ni dígito',
      many : 'al menos {count} de caracteres que no sean letras ni dígitos',
      other : 'al menos {count} caracteres que no sean letras ni dígitos'
    },
    'rule.noUserName' : 'que no contenga el nombre de usuario',
    'discovery.11' :
        'la cámara o su dirección nueva está fuera de las redes de este equipo, y ONVIF no atraviesa un router; elija una dirección de la red de este equipo o conecte el equipo a la red de la cámara',
    'discovery.12' :
        'la cámara confirmó la dirección nueva pero no respondió en ella; puede que aún se esté reiniciando, así que busque de nuevo dentro de un minuto',
    'discovery.13' :
        'otra cámara tiene la misma dirección, y ONVIF solo llega a una cámara por su dirección; desconecte la otra cámara y vuelva a intentarlo',
    'batch.onvifSharesAddress' : {
      one : 'Comparte su dirección con otra cámara de la lista ({count}); ONVIF no puede distinguirlas.',
      many : 'Comparte su dirección con otras {count} de cámaras de la lista; ONVIF no puede distinguirlas.',
      other : 'Comparte su dirección con otras {count} cámaras de la lista; ONVIF no puede distinguirlas.'
    },
    'batch.column.channel' : 'Canal',
    'batch.channel.encrypted' : 'cifrado',
    'batch.channel.plain' : 'sin cifrar',
    'batch.plainWarning' : {
      one :
          '{count} cámara solo acepta su configuración sin cifrar: {cameras}. Cualquiera que pueda escuchar en esta red podría leer la contraseña nueva y la clave wifi que se le envíen.',
      many :
          '{count} de cámaras solo aceptan su configuración sin cifrar: {cameras}. Cualquiera que pueda escuchar en esta red podría leer la contraseña nueva y la clave wifi que se les envíen.',
      other :
          '{count} cámaras solo aceptan su configuración sin cifrar: {cameras}. Cualquiera que pueda escuchar en esta red podría leer la contraseña nueva y la clave wifi que se les envíen.'
    },
    'batch.plainConsent' :
        'Enviar sin cifrar la contraseña nueva y la clave wifi a las cámaras nombradas arriba',
    'batch.problem.plainNoConsent' :
        'Sin cambios: esta cámara solo acepta su configuración sin cifrar, y usted no aceptó enviar así la contraseña y la clave.',
    'batch.problem.passwordWhy' : 'No se pudo cambiar la contraseña: {reason}',
  },
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = catalog;
else
  root.LaunaraI18n.addCatalog(catalog.tag, catalog);
})(this);
