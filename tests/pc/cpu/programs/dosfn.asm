; DOS functions a program asks about or sets, each result kept in
; RESULTS.BIN: the PSP's two FCBs as its arguments filled them, the verify flag (2Eh, 54h), the country information (38h,
; its case map address left out), the code page (6601h), the allocation
; strategy and upper memory link (58h), a drive's attributes (4409h), a
; duplicated handle (45h), a new file's attributes (43h), the handle
; count (67h), and a file made, written, read, cut, found and deleted
; through an FCB (0Fh-16h, 21h, 23h, 24h, 27h, 28h). Then standard output
; goes into OUT.TXT (45h, 46h) while HELLO.COM runs, and comes back, and
; the program runs itself with the tail " /E" and an environment of its own,
; which the child writes to ENV.BIN.
; With the tail " /C" it writes DOS5.BIN instead, what DOS 5 does where
; DOSBox differs: what the country's case map routine makes of 81h, 84h,
; 94h, A4h, 87h, 82h, 'a' and 'Z', and the handle count 67h leaves in the PSP.
        org 100h
%macro keep 0                   ; AX, then 1 if carry was set
        pushf
        stosw
        popf
        mov al, 0
        adc al, 0
        stosb
%endmacro
        mov bx, 1000h           ; 64 KB are enough: the rest for the child
        mov ah, 4Ah
        int 21h
        mov di, results
        cmp word [82h], '/E'
        je environment
        cmp byte [82h], '/'
        je casemap
        mov si, 5Ch             ; the two FCBs filled from the arguments
        mov cx, 32
        rep movsb

        mov ax, 2E01h
        int 21h
        mov ah, 54h
        int 21h
        stosb
        mov ax, 2E00h
        int 21h
        mov ah, 54h
        int 21h
        stosb

        mov ax, 3800h
        mov dx, country
        int 21h
        keep
        mov ax, bx
        stosw
        mov word [country + 12h], 0
        mov word [country + 14h], 0
        mov si, country
        mov cx, 34
        rep movsb

        mov ax, 6601h
        int 21h
        mov ax, bx
        stosw
        mov ax, dx
        stosw

        mov ax, 5800h
        int 21h
        keep
        mov ax, 5801h
        mov bx, 2
        int 21h
        mov ax, 5800h
        int 21h
        keep
        mov ax, 5801h
        xor bx, bx
        int 21h
        mov ax, 5802h
        int 21h
        stosb
        mov ax, 5803h
        xor bx, bx
        int 21h
        mov ax, 0
        adc al, 0
        stosb

        mov ax, 4409h
        mov bl, 3
        int 21h
        mov al, 0
        adc al, 0
        stosb
        mov ax, dx
        stosw

        mov ah, 3Ch             ; a file written through two handles
        xor cx, cx
        mov dx, twice
        int 21h
        mov bx, ax
        mov ah, 45h
        int 21h
        push ax
        mov ah, 40h
        mov cx, 3
        mov dx, first
        int 21h
        mov ah, 3Eh
        int 21h
        pop bx
        mov ah, 40h
        mov cx, 4
        mov dx, second
        int 21h
        mov ah, 3Eh
        int 21h
        mov ah, 3Eh             ; closed twice: invalid handle
        int 21h
        keep
        mov ax, 4300h           ; the new file has the archive attribute
        mov dx, twice
        int 21h
        mov ax, cx
        keep

        call handles
        mov ah, 3Ch
        xor cx, cx
        mov dx, outname
        int 21h
        mov [file], ax
        mov ah, 45h
        mov bx, 1
        int 21h
        mov [saved], ax
        mov ah, 46h
        mov bx, [file]
        mov cx, 1
        int 21h
        mov [keptdi], di
        mov [block + 4], cs
        mov ax, 4B00h
        mov dx, child
        mov bx, block
        int 21h
        mov ax, cs
        mov ds, ax
        mov es, ax
        mov di, [keptdi]
        mov ah, 46h
        mov bx, [saved]
        mov cx, 1
        int 21h
        mov ah, 3Eh
        int 21h
        mov ah, 3Eh
        mov bx, [file]
        int 21h
        mov ah, 1Ah             ; a file through an FCB, records of 10 bytes
        mov dx, record
        int 21h
        mov dx, fcb
        mov ah, 16h
        int 21h
        stosb
        mov ax, [fcb + 0Eh]
        stosw
        mov word [fcb + 0Eh], 10
        mov ah, 15h
        int 21h
        stosb
        mov si, second_record
        push di
        mov di, record
        mov cx, 10
        rep movsb
        pop di
        mov ah, 15h
        int 21h
        stosb
        mov al, [fcb + 20h]
        stosb
        mov ah, 24h
        int 21h
        mov si, fcb + 21h
        movsw
        movsw
        mov word [fcb + 21h], 0
        mov ah, 21h
        int 21h
        stosb
        mov si, record
        mov cx, 10
        rep movsb
        mov word [fcb + 0Eh], 8  ; records 1-2 of 8 bytes, the second cut short
        mov word [fcb + 21h], 1
        mov cx, 3
        mov ah, 27h
        int 21h
        stosb
        mov si, fcb + 21h
        movsw
        mov si, record
        mov cx, 10
        rep movsb
        mov ah, 23h
        int 21h
        stosb
        mov si, fcb + 21h
        movsw
        mov word [fcb + 21h], 1
        xor cx, cx              ; no records: the file ends at record 1
        mov ah, 28h
        int 21h
        stosb
        mov ah, 23h
        int 21h
        mov si, fcb + 21h
        movsw
        mov ah, 10h
        int 21h
        stosb
        mov byte [fcb], 0
        mov ah, 0Fh
        int 21h
        stosb
        mov si, fcb
        movsb                   ; the drive open filled in
        mov si, fcb + 0Eh
        movsw                   ; the record size
        movsw                   ; the file's size
        movsw
        mov ah, 1Ah             ; found by a search, into a DTA of its own
        mov dx, found
        int 21h
        mov ah, 11h
        mov dx, search
        int 21h
        stosb
        mov si, found           ; drive and name
        mov cx, 12
        rep movsb
        mov ah, 12h
        int 21h
        stosb
        mov ah, 13h
        mov dx, fcb
        int 21h
        stosb
        mov ah, 1Ah
        mov dx, 80h
        int 21h

        mov [keptdi], di        ; itself as a child, with an environment of its own
        mov ax, cs
        add ax, (strings - $$ + 100h) / 16
        mov [block2], ax
        mov [block2 + 4], cs
        mov ax, 4B00h
        mov dx, self
        mov bx, block2
        int 21h
        mov ax, cs
        mov ds, ax
        mov es, ax
        mov di, [keptdi]
        mov dx, results_name
        jmp save

environment:                    ; the block's strings, count and path
        mov ds, [2Ch]
        xor si, si
.string: lodsb
        stosb
        or al, al
        jnz .string
        cmp byte [si], 0
        jne .string
        movsb
        movsw
.path:  lodsb
        stosb
        or al, al
        jnz .path
        mov ax, cs
        mov ds, ax
        mov dx, environment_name
        jmp save

casemap:
        mov ax, 3800h
        mov dx, country
        int 21h
        mov si, letters
.next:  lodsb
        or al, al
        jz .done
        call far [casemapat]
        stosb
        jmp .next
.done:  call handles
        mov ax, [32h]           ; the count asked for
        stosw
        mov dx, casemap_name
save:   mov ah, 3Ch
        xor cx, cx
        int 21h
        mov bx, ax
        mov ah, 40h
        mov cx, di
        sub cx, results
        mov dx, results
        int 21h
        mov ah, 3Eh
        int 21h
        mov ah, 09h
        mov dx, done
        int 21h
        mov ax, 4C00h
        int 21h

handles:
        mov ah, 67h
        mov bx, 30
        int 21h
        mov al, 0
        adc al, 0
        stosb
        ret

casemapat equ country + 12h
results_name db "RESULTS.BIN", 0
fcb     db 0, "FCBTEST DAT"
        times 25 db 0
search  db 0, "FCB?????DAT"
        times 25 db 0
found   times 33 db 0
record  db "ABCDEFGHIJ"
second_record db "KLMNOPQRST"
environment_name db "ENV.BIN", 0
self    db "DOSFN.COM", 0
tail2   db 3, " /E", 13
block2  dw 0                    ; the environment: strings, below
        dw tail2, 0
        dd 0, 0
casemap_name db "DOS5.BIN", 0
twice   db "TWICE.TXT", 0
first   db "one"
second  db " two"
outname db "OUT.TXT", 0
child   db "HELLO.COM", 0
tail    db 6, " child", 13
done    db "done", 13, 10, "$"
letters db 81h, 84h, 94h, 0A4h, 87h, 82h, 'a', 'Z', 0
block   dw 0                    ; the environment: the parent's
        dw tail, 0              ; the command tail
        dd 0, 0                 ; the FCBs
file    dw 0
saved   dw 0
keptdi  dw 0
country times 34 db 0
results times 256 db 0
        align 16, db 0
strings db "TX=ONE", 0, "PATH=C:\", 0, 0
